#include "e2e/TerminalChild.hpp"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>

namespace zu::e2e {

TerminalChild StartOnTerminal(const std::function<void()>& inChild) {
    TerminalChild child;
    int slave = -1, err[2];
    winsize size{25, 80, 0, 0};
    if (openpty(&child.master, &slave, nullptr, nullptr, &size) != 0 || pipe(err) != 0) return child;
    tcgetattr(slave, &child.before);
    child.pid = fork();
    if (child.pid == 0) {
        close(child.master);
        close(err[0]);
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(err[1], 2);
        inChild();
        _exit(127);
    }
    close(slave);
    close(err[1]);
    child.err = err[0];
    return child;
}

bool ReadUntil(int fd, std::string& seen, std::string_view text, std::size_t from) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen.find(text, from) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace zu::e2e
