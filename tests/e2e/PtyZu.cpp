#include "e2e/PtyZu.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "e2e/RunZu.hpp"

namespace zu::e2e {

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

PtyZu::PtyZu(const std::vector<std::string>& arguments, int columns, int rows, std::string_view typedAhead) {
    std::string binary = ZuBinary().string();
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (auto& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
    tcgetattr(slave, &before_);
    Type(typedAhead);
    pid_ = fork();
    if (pid_ == 0) {
        close(master_);
        if (login_tty(slave) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    close(slave);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyZu::~PtyZu() {
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

void PtyZu::Type(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            ReadSome(5);  // zu may be waiting to write before it reads again
        } else {
            return;
        }
    }
}

bool PtyZu::ReadSome(int timeoutMs) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return false;
    char buffer[65536];
    bool any = false;
    for (;;) {
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return any;
        output_.append(buffer, static_cast<std::size_t>(n));
        any = true;
    }
}

bool PtyZu::Await(std::string_view text, std::chrono::milliseconds limit) {
    auto end = Clock::now() + limit;
    for (;;) {
        std::size_t found = output_.find(text, awaited_);
        if (found != std::string::npos) {
            awaited_ = found + text.size();
            return true;
        }
        if (Clock::now() >= end) return false;
        ReadSome(10);
    }
}

void PtyZu::Pump(std::chrono::milliseconds duration) {
    auto end = Clock::now() + duration;
    while (Clock::now() < end) ReadSome(10);
}

void PtyZu::Resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);  // the kernel signals zu, the terminal's foreground
}

void PtyZu::Signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
}

std::optional<int> PtyZu::Wait(std::chrono::milliseconds limit) {
    auto end = Clock::now() + limit;
    while (!status_) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            break;
        }
        if (Clock::now() >= end) return std::nullopt;
        ReadSome(5);
    }
    Pump(std::chrono::milliseconds(20));
    return status_;
}

pid_t PtyZu::Program() const {
    std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children");
    pid_t child = -1;
    children >> child;
    return child;
}

termios PtyZu::Modes() const {
    termios modes{};
    tcgetattr(master_, &modes);
    return modes;
}

long PtyZu::ResidentKilobytes(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace zu::e2e
