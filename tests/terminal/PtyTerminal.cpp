#include "terminal/PtyTerminal.hpp"

#include <chrono>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zu::test {

namespace {
constexpr int QuietMs = 40;
}

PtyTerminal::PtyTerminal(const char* termName, int columns, int rows) {
    int slave = -1;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    output_ = fdopen(slave, "w");
    input_ = fdopen(dup(slave), "r");
    collector_ = std::thread([this] { Collect(); });
    session_ = terminal::OwnedTerminal::Open(termName, output_, input_);
    if (!session_) throw std::runtime_error(std::string("no terminal session for ") + termName);
}

PtyTerminal::~PtyTerminal() {
    session_.reset();
    if (collector_.joinable()) {
        stop_ = true;
        collector_.join();
    }
    if (output_ != nullptr) fclose(output_);
    if (input_ != nullptr) fclose(input_);
    if (master_ >= 0) close(master_);
}

// Reads all the time, so that a large update never fills the pty and blocks the writer.
void PtyTerminal::Collect() {
    char buffer[4096];
    while (!stop_) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, 10) <= 0 || (fd.revents & POLLIN) == 0) continue;
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) continue;
        std::lock_guard lock(mutex_);
        collected_.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string PtyTerminal::TakeOutput() {
    std::size_t seen = static_cast<std::size_t>(-1);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (collected_.size() == seen) return std::exchange(collected_, {});
            seen = collected_.size();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(QuietMs));
    }
}

void PtyTerminal::Type(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("writing to the pty failed");
}

void PtyTerminal::HangUp() {
    stop_ = true;
    collector_.join();
    close(master_);
    master_ = -1;
}

void PtyTerminal::SetSize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
}

}  // namespace zu::test
