// The least a program in front of a shell can do: bash on a pty of its own,
// the terminal in raw mode, and in one poll loop the keys copied to the
// shell and each read of the shell's output written to the terminal as it
// came. output_throughput runs it beside zu, so that zu's figures can be told
// from what the second pty costs any such program.
//
//   bare_relay   (runs bash -i; ends when the shell does)
#include <cstddef>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, bytes, length);
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies one read's worth; false once the source has ended.
bool Relay(int from, int to) {
    static char buffer[64 * 1024];
    const ssize_t n = read(from, buffer, sizeof buffer);
    return n > 0 && WriteAll(to, buffer, static_cast<std::size_t>(n));
}

}  // namespace

int main() {
    termios saved{};
    winsize size{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0 || ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0) return 1;
    int master = -1;
    const pid_t shell = forkpty(&master, nullptr, &saved, &size);
    if (shell < 0) return 1;
    if (shell == 0) {
        execlp("bash", "bash", "-i", static_cast<char*>(nullptr));
        _exit(127);
    }
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    for (bool open = true; open;) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {master, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) open = Relay(STDIN_FILENO, master);
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) open = open && Relay(master, STDOUT_FILENO);
    }
    tcsetattr(STDIN_FILENO, TCSADRAIN, &saved);
    int status = 0;
    waitpid(shell, &status, 0);
    return 0;
}
