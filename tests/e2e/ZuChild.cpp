#include "e2e/ZuChild.hpp"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "e2e/RunZu.hpp"

namespace zu::e2e {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Says why the child could not start, by errno, on its error pipe.
[[noreturn]] void ChildFailed(const char* step) {
    int error = errno;
    char text[64];
    std::size_t n = 0;
    for (const char* c = step; *c != '\0' && n < 40; ++c) text[n++] = *c;
    text[n++] = ' ';
    char digits[8];
    std::size_t d = 0;
    do digits[d++] = static_cast<char>('0' + error % 10);
    while ((error /= 10) != 0 && d < sizeof digits);
    while (d > 0) text[n++] = digits[--d];
    text[n++] = '\n';
    ssize_t ignored = write(2, text, n);
    (void)ignored;
    _exit(127);
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartChild(char* const* argv, const char* directory, int out, int err, const ChildRun& run) {
    const std::optional<unsigned long>& fileSizeLimit = run.fileSizeLimit;
    if (dup2(err, 2) < 0) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) ChildFailed("no standard files: errno");
    if (directory != nullptr && chdir(directory) != 0) ChildFailed("chdir failed: errno");
    if (fileSizeLimit) {
        struct rlimit limit {
            *fileSizeLimit, *fileSizeLimit
        };
        signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) ChildFailed("setrlimit failed: errno");
    }
    if (run.user && (setgroups(0, nullptr) != 0 || setgid(*run.user) != 0 || setuid(*run.user) != 0))
        ChildFailed("setuid failed: errno");
    execv(argv[0], argv);
    ChildFailed("exec failed: errno");
}

// Drains what is ready; returns false once the pipe is closed.
bool Drain(int fd, std::string& into) {
    std::array<char, 65536> buffer;
    for (;;) {
        ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            into.append(buffer.data(), static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && errno == EAGAIN;
    }
}

// VmHWM of the process once it runs the program named, 0 before its exec.
long HighWaterMark(pid_t pid, const std::string& program) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string name = fs::path(program).filename().string().substr(0, 15);
    bool execed = false;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Name:", 0) == 0) execed = line.find(name) != std::string::npos;
        if (line.rfind("VmHWM:", 0) == 0 && execed) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

int Milliseconds(Clock::duration d) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    return ms < 0 ? 0 : static_cast<int>(ms);
}

}  // namespace

std::string ChildResult::Describe() const {
    if (timedOut) return "timed out";
    if (signal != 0) return "ended by signal " + std::to_string(signal);
    return "exited with " + std::to_string(exitCode);
}

ChildResult RunChild(const ChildRun& run) {
    std::vector<std::string> words = run.command;
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string directory = run.workingDirectory.string();

    int out[2], err[2];
    ChildResult result;
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        result.err = "no pipe";
        return result;
    }
    auto start = Clock::now();
    pid_t child = fork();
    if (child == 0)
        StartChild(argv.data(), directory.empty() ? nullptr : directory.c_str(), out[1], err[1], run);
    close(out[1]);
    close(err[1]);
    if (child < 0) {
        close(out[0]);
        close(err[0]);
        result.err = "fork failed";
        return result;
    }
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    fcntl(err[0], F_SETFL, O_NONBLOCK);

    // The child writes little before its report, far less than a pipe holds,
    // so the kill can wait for its moment without reading.
    if (run.killAfter) {
        std::this_thread::sleep_until(start + *run.killAfter);
        kill(child, SIGKILL);
    }
    auto deadline = start + run.patience;
    bool outOpen = true, errOpen = true, reaped = false;
    int status = 0;
    while (outOpen || errOpen || !reaped) {
        if (Clock::now() >= deadline && !result.timedOut) {
            kill(child, SIGKILL);
            result.timedOut = true;
        }
        if (run.watchPeak && !reaped)
            result.peakKilobytes = std::max(result.peakKilobytes, HighWaterMark(child, run.command[0]));
        if (run.watch && !reaped) run.watch(child);
        if (!reaped && waitpid(child, &status, WNOHANG) == child) reaped = true;
        std::array<pollfd, 2> fds{{{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}}};
        int wait = reaped ? Milliseconds(deadline - Clock::now()) : 1;
        if (outOpen || errOpen) {
            poll(fds.data(), fds.size(), wait);
        } else if (!reaped) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (outOpen) outOpen = Drain(out[0], result.out);
        if (errOpen) errOpen = Drain(err[0], result.err);
    }
    close(out[0]);
    close(err[0]);
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

ChildRun ZuWithScriptFile(const std::filesystem::path& root, const std::filesystem::path& script,
                          const std::vector<std::string>& extra) {
    ChildRun run;
    run.command = {ZuBinary().string(), "--root", root.string()};
    run.command.insert(run.command.end(), extra.begin(), extra.end());
    run.command.push_back("--keys-file");
    run.command.push_back(script.string());
    return run;
}

bool SanitizedBuild() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace zu::e2e
