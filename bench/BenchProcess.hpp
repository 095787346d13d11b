#pragma once
// Child processes for the plain benchmark programs: started headless or on a
// pseudo-terminal, timed from the fork, waited for with their resource usage.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace zu::bench {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

struct Command {
    std::vector<std::string> argv;
    std::vector<std::pair<std::string, std::string>> environment;  // set on top of ours
};

struct Ended {
    int status = 0;
    rusage usage{};
};

// A terminal of the size zu's screen needs.
inline constexpr unsigned short TerminalColumns = 80;
inline constexpr unsigned short TerminalRows = 25;
inline constexpr int NotStarted = 127;

[[noreturn]] inline void ExecOrDie(const Command& command) {
    for (const auto& [name, value] : command.environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const auto& arg : command.argv) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(NotStarted);
}

inline Ended WaitFor(pid_t pid) {
    Ended ended;
    while (wait4(pid, &ended.status, 0, &ended.usage) < 0) {
        if (errno != EINTR) throw std::runtime_error("wait4 failed");
    }
    return ended;
}

inline bool ExitedCleanly(const Ended& ended) { return WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0; }

// The child's standard output goes to output (a path), its input is empty.
inline pid_t SpawnHeadless(const Command& command, const char* output = "/dev/null") {
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0) _exit(NotStarted);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        ExecOrDie(command);
    }
    return pid;
}

struct PtyChild {
    pid_t pid = -1;
    int master = -1;
    std::string output;  // everything read from the terminal so far
};

inline PtyChild SpawnOnPty(const Command& command) {
    winsize size{};
    size.ws_col = TerminalColumns;
    size.ws_row = TerminalRows;
    PtyChild child;
    child.pid = forkpty(&child.master, nullptr, nullptr, &size);
    if (child.pid < 0) throw std::runtime_error("forkpty failed");
    if (child.pid == 0) ExecOrDie(command);
    return child;
}

// Reads what the child writes until `text` has appeared; false when it did
// not within the timeout or the terminal closed first.
inline bool ReadUntil(PtyChild& child, std::string_view text, Milliseconds timeout) {
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
    std::size_t searchFrom = 0;
    char buffer[4096];
    while (child.output.find(text, searchFrom) == std::string::npos) {
        searchFrom = child.output.size() >= text.size() ? child.output.size() - text.size() + 1 : 0;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{child.master, POLLIN, 0};
        int ready = poll(&fd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        ssize_t n = read(child.master, buffer, sizeof buffer);
        if (n <= 0) return false;  // EIO: the child closed the terminal
        child.output.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// Reads until the child has written something and then been quiet for
// `quiet`; false when nothing came within the timeout or the terminal closed.
inline bool ReadUntilQuiet(PtyChild& child, Milliseconds quiet, Milliseconds timeout) {
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
    auto quietMs = static_cast<int>(quiet.count());
    bool any = false;
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{child.master, POLLIN, 0};
        int ready = poll(&fd, 1, any ? quietMs : static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return any;
        if (ready < 0) return false;
        ssize_t n = read(child.master, buffer, sizeof buffer);
        if (n <= 0) return false;
        child.output.append(buffer, static_cast<std::size_t>(n));
        any = true;
    }
}

inline void Type(const PtyChild& child, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(child.master, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("writing to the terminal failed");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Types the line that ends the child, reads its last output so it never
// blocks on a full terminal, and waits for it; kills it if it does not end.
inline Ended EndOnPty(PtyChild& child, std::string_view exitLine, Milliseconds timeout) {
    Type(child, exitLine);
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
    char buffer[4096];
    for (;;) {
        int status = 0;
        rusage usage{};
        pid_t done = wait4(child.pid, &status, WNOHANG, &usage);
        if (done == child.pid) {
            close(child.master);
            return {status, usage};
        }
        if (Clock::now() > deadline) {
            kill(child.pid, SIGKILL);
            Ended ended = WaitFor(child.pid);
            close(child.master);
            return ended;
        }
        pollfd fd{child.master, POLLIN, 0};
        if (poll(&fd, 1, 10) > 0 && read(child.master, buffer, sizeof buffer) > 0) continue;
    }
}

// Keeps this process and its children on the last `count` CPUs it may use:
// on a shared machine, children that wander between CPUs make the times
// vary by half. Returns the CPUs taken, as "5,6", or "" when left as is.
inline std::string PinToCpus(int count) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (count <= 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return "";
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    std::string taken;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && count > 0; --cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        CPU_SET(cpu, &chosen);
        taken = std::to_string(cpu) + (taken.empty() ? "" : ",") + taken;
        --count;
    }
    return sched_setaffinity(0, sizeof chosen, &chosen) == 0 ? taken : "";
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The value at fraction p (0 to 1) of the sorted values, the nearest rank.
inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

// Nanoseconds the process has run on a CPU so far (its first thread only).
inline double CpuNanoseconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    in >> ns;
    return ns;
}

// A fresh folder to serve as drive C:, removed again at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zu-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The zu binary: given on the command line, or beside the bench folder of the build.
inline std::string ZuBinary(const char* argv0, const char* given) {
    if (given != nullptr) return given;
    std::error_code ec;
    auto self = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0);
    return (self.parent_path().parent_path() / "zu").string();
}

}  // namespace zu::bench
