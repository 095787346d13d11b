#include "shell/pty/SlaveMode.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace zu::shell {

SlaveMode ModeOf(const termios& modes) {
    if ((modes.c_lflag & ICANON) == 0) return SlaveMode::PassThrough;
    return (modes.c_lflag & ECHO) != 0 ? SlaveMode::Edit : SlaveMode::Secret;
}

SlaveState ReadSlaveModes(int master) {
    SlaveState state;
    state.mode = tcgetattr(master, &state.modes) == 0 ? ModeOf(state.modes) : SlaveMode::PassThrough;
    return state;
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

bool ActsOn(const termios& modes, char byte) {
    if (byte == '\0') return false;  // what a disabled entry holds
    if (byte == '\n') return true;
    if (byte == '\r') return (modes.c_iflag & (ICRNL | IGNCR)) != 0;
    auto any = [&](std::initializer_list<int> indexes) {
        for (int index : indexes)
            if (ControlCharacter(modes, index) == byte) return true;
        return false;
    };
    tcflag_t local = modes.c_lflag;
    return ((local & ICANON) != 0 && any({VEOF, VEOL, VEOL2, VERASE, VKILL})) ||
           ((local & ISIG) != 0 && any({VINTR, VQUIT, VSUSP})) ||
           ((local & IEXTEN) != 0 && any({VLNEXT, VWERASE, VREPRINT})) ||
           ((modes.c_iflag & IXON) != 0 && any({VSTART, VSTOP}));
}

namespace {
// x86-64 and aarch64 numbers differ; these are the calls a program waits for keys in.
#if defined(__x86_64__)
constexpr long WaitingCalls[] = {0,   7,   23, 232,
                                 270, 271, 281};  // read poll select epoll_wait pselect6 ppoll epoll_pwait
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

// Not only descriptor 0: zsh reads a copy of it, and in a pipeline 0 is a pipe.
bool IsTerminal(pid_t process, long fd) {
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

namespace {
// The group of a process, from /proc/PID/stat; -1 when it cannot be read.
pid_t GroupOf(pid_t process) {
    char path[48];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(process));
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[512] = {};
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return -1;
    // "PID (NAME) STATE PPID PGRP ...": the name may hold anything, so the last ")" ends it.
    const char* close = std::strrchr(text, ')');
    int parent = 0;
    int group = -1;
    char state = 0;
    if (close == nullptr || std::sscanf(close + 1, " %c %d %d", &state, &parent, &group) != 3) return -1;
    return group;
}

// The children of a process's main thread, from /proc/PID/task/PID/children;
// false when the kernel does not list them.
bool ChildrenOf(pid_t process, std::vector<pid_t>& into) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/children", static_cast<int>(process), static_cast<int>(process));
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[1024] = {};
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    for (char* at = text; n > 0;) {
        char* end = nullptr;
        long pid = std::strtol(at, &end, 10);
        if (end == at) break;
        into.push_back(static_cast<pid_t>(pid));
        at = end;
    }
    return true;
}

// Every process on the system, for a kernel that lists no children.
void EveryProcess(std::vector<pid_t>& into) {
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return;
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        long pid = std::strtol(entry->d_name, &end, 10);
        if (*end == '\0' && pid > 0) into.push_back(static_cast<pid_t>(pid));
    }
    closedir(proc);
}

// The leader first, then the other members among root's descendants (the
// jobs of the program zu started), so that a check stays a few reads.
template <class Test>
bool AnyOfGroup(pid_t group, pid_t root, Test test) {
    if (group <= 0) return false;
    if (test(group)) return true;
    std::vector<pid_t> candidates{root};
    for (std::size_t next = 0; next < candidates.size() && candidates.size() < 256; ++next) {
        pid_t process = candidates[next];
        if (process != group && GroupOf(process) == group && test(process)) return true;
        if (!ChildrenOf(process, candidates) && next == 0) EveryProcess(candidates);
    }
    return false;
}
}  // namespace

bool GroupReadsTerminal(pid_t group, pid_t root) { return AnyOfGroup(group, root, ReadsTerminal); }

bool GroupWaitsForInput(pid_t group, pid_t root) { return AnyOfGroup(group, root, WaitsForInput); }

}  // namespace zu::shell
