#include "shell/pty/Pty.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zu::shell {

namespace {
constexpr std::size_t SlavePathSize = 64;
winsize WindowSize(PtySize size) {
    winsize w{};
    w.ws_row = static_cast<unsigned short>(size.rows);
    w.ws_col = static_cast<unsigned short>(size.columns);
    return w;
}

// Every signal's disposition and the mask as a fresh program expects them,
// a session of its own, and the slave as its controlling terminal: opened by
// name in the new session, which makes it that. The child shares zu's memory
// until it has run the program (no copy of zu's pages is made).
class SpawnSetup {
public:
    explicit SpawnSetup(const char* slavePath) {
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, slavePath, O_RDWR, 0);
        posix_spawn_file_actions_adddup2(&actions_, STDIN_FILENO, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions_, STDIN_FILENO, STDERR_FILENO);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // The program's error number when it could not be run, else 0.
    int Spawn(pid_t& pid, char* const* argv, char* const* envp) const {
        return posix_spawnp(&pid, argv[0], &actions_, &attributes_, argv, envp);
    }

private:
    posix_spawnattr_t attributes_{};
    posix_spawn_file_actions_t actions_{};
};

// zu's environment with the request's settings in place of any of the same
// name, and ZU, which names the program's terminal: start-up files (and zu)
// can tell from it that zu runs in front of them.
std::vector<std::string> ChildEnvironment(const SpawnRequest& request, const char* terminal) {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string_view entry(*e);
        bool replaced = entry.starts_with("ZU=");
        for (const auto& setting : request.environment)
            replaced =
                replaced || (entry.starts_with(setting.first) && entry.substr(setting.first.size()).starts_with("="));
        if (!replaced) entries.emplace_back(entry);
    }
    for (const auto& [name, value] : request.environment) entries.push_back(name + "=" + value);
    entries.push_back(std::string("ZU=") + terminal);
    return entries;
}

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
    tcsetattr(slave, TCSANOW, &modes);
    winsize w = WindowSize(request.size);
    ioctl(slave, TIOCSWINSZ, &w);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    std::vector<char*> argv = Pointers(request.command);
    pid_t pid = -1;
    std::array<char, SlavePathSize> path{};
    int failure = ptsname_r(master, path.data(), path.size()) != 0 ? errno : 0;
    std::vector<std::string> environment = ChildEnvironment(request, path.data());
    std::vector<char*> envp = Pointers(environment);
    if (failure == 0) failure = SpawnSetup(path.data()).Spawn(pid, argv.data(), envp.data());
    if (failure != 0) {
        error = "cannot run \"" + request.command[0] + "\": " + std::strerror(failure);
        close(master);
        close(slave);
        return std::nullopt;
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return SpawnedProgram{master, slave, pid};
}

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
