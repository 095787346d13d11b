/*
 * Starts a program on a new pseudo-terminal and gives the caller both ends of it with the process
 * id. SpawnOnPty prepares arguments, environment and modes, forks, and lets RunChild make the
 * slave the child's terminal before the exec. A close-on-exec pipe tells the parent how the exec
 * went, so it waits there before it returns. The other functions ask for unread bytes and set the
 * window size.
 */
#include "shell/Pty.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zu::shell {

namespace {
constexpr int ExecFailedStatus = 127;

winsize WindowSize(PtySize size) {
    winsize w{};
    w.ws_row = static_cast<unsigned short>(size.rows);
    w.ws_col = static_cast<unsigned short>(size.columns);
    return w;
}

// The child between fork and exec: only async-signal-safe calls, and the
// strings were built before the fork.
[[noreturn]] void RunChild(int slave, char* const* argv, char* const* envp, const termios* modes, PtySize size,
                           int reportFd) {
    // Blocked and ignored signals outlast an exec, so both are reset here or the program would
    // inherit zu's.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    // Only a session leader without a terminal can take one as its controlling terminal, so setsid
    // must come before TIOCSCTTY.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    if (modes != nullptr) tcsetattr(slave, TCSANOW, modes);
    winsize w = WindowSize(size);
    ioctl(slave, TIOCSWINSZ, &w);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    if (slave > STDERR_FILENO) close(slave);
    // The program is looked up along the PATH of zu's own environment, not the one in envp.
    execvpe(argv[0], argv, envp);
    int error = errno;
    ssize_t ignored = write(reportFd, &error, sizeof error);
    (void)ignored;
    // Unlike exit, this runs no exit handlers and flushes no stream buffers copied from the
    // parent.
    _exit(ExecFailedStatus);
}

// zu's environment with the request's settings in place of any of the same name.
std::vector<std::string> ChildEnvironment(const SpawnRequest& request) {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string_view entry(*e);
        bool replaced = false;
        for (const auto& setting : request.environment)
            replaced = replaced || (entry.starts_with(setting.first) && entry.substr(setting.first.size()).starts_with("="));
        if (!replaced) entries.emplace_back(entry);
    }
    for (const auto& [name, value] : request.environment) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers lead into the given strings, which must stay alive and unchanged while the array is
// used; the null at the end is what exec requires.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

termios DefaultModes(int slave) {
    termios modes{};
    tcgetattr(slave, &modes);
    return modes;
}

// The exec's failure comes back through a pipe closed on a successful exec.
bool ExecSucceeded(int reportRead, std::string& error, const std::string& program) {
    int childErrno = 0;
    ssize_t n;
    while ((n = read(reportRead, &childErrno, sizeof childErrno)) < 0 && errno == EINTR) {
    }
    // A successful exec closes the pipe's last write end, so read returns 0; a whole int means the
    // exec failed with that errno.
    if (n != static_cast<ssize_t>(sizeof childErrno)) return true;
    error = "cannot run \"" + program + "\": " + std::strerror(childErrno);
    return false;
}
}  // namespace

std::optional<SpawnedProgram> SpawnOnPty(const SpawnRequest& request, std::string& error) {
    int master = -1;
    int slave = -1;
    if (request.command.empty() || openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        return std::nullopt;
    }
    termios modes = request.modes ? *request.modes : DefaultModes(slave);
    modes.c_iflag |= IUTF8;  // zu's lines are UTF-8: the kernel's erase must take whole characters
    std::vector<char*> argv = Pointers(request.command);
    std::vector<std::string> environment = ChildEnvironment(request);
    std::vector<char*> envp = Pointers(environment);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) report[0] = report[1] = -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(master);
        close(report[0]);
        RunChild(slave, argv.data(), envp.data(), &modes, request.size, report[1]);
    }
    // Set after the fork, in the parent alone: the slave stays open here but does not pass to
    // programs zu later executes.
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    // The parent's own write end must go before the read, or the pipe would never reach its end
    // and a successful exec would leave zu waiting.
    close(report[1]);
    bool started = pid > 0 && ExecSucceeded(report[0], error, request.command[0]);
    close(report[0]);
    if (pid < 0) error = std::string("cannot start a process: ") + std::strerror(errno);
    if (!started) {
        // The child whose exec failed is already exiting; waiting for it leaves no zombie.
        if (pid > 0) waitpid(pid, nullptr, 0);
        close(master);
        close(slave);
        return std::nullopt;
    }
    // Reads from the master now return EAGAIN instead of blocking when the program has printed
    // nothing.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    return SpawnedProgram{master, slave, pid};
}

// A closed descriptor (-1) or a failed query counts as nothing waiting.
int BytesWaiting(int fd) {
    int bytes = 0;
    if (fd < 0 || ioctl(fd, FIONREAD, &bytes) != 0) return 0;
    return bytes;
}

void SetPtySize(int master, PtySize size) {
    winsize w = WindowSize(size);
    ioctl(master, TIOCSWINSZ, &w);
}

}  // namespace zu::shell
