#include "terminal/KeyReader.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace zu::terminal {

DrainResult KeyReader::Drain(machine::KeyQueue& keys, bool inputReady) {
    DrainResult result;
    if (inputReady || start_ == end_) ReadMore(0, inputReady);
    while (start_ < end_ && keys.Size() < machine::KeyQueue::Capacity) {
        KeyDecoder::Step step = decoder_.Next(Pending(), true);
        if (step.used == 0) {
            // A sequence or character cut short: its rest is on its way, or
            // the bytes were meant as they are.
            if (ReadMore(EscapeDelayMs)) continue;
            step = decoder_.Next(Pending(), false);
        }
        start_ += step.used;
        if (step.key && keys.Push(*step.key)) ++result.keys;
    }
    result.emptied = start_ == end_;
    result.ended = ended_ && result.emptied;
    return result;
}

bool KeyReader::ReadMore(int waitMs, bool ready) {
    if (start_ == end_) start_ = end_ = 0;
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    if (end_ == buffer_.size()) return false;
    if (!ready && !AwaitBytes(waitMs)) return false;
    ssize_t n = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (n == 0 || (n < 0 && errno == EIO)) ended_ = true;
    if (n <= 0) return false;
    end_ += static_cast<std::size_t>(n);
    return true;
}

bool KeyReader::AwaitBytes(int waitMs) const {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    pollfd fd{fd_, POLLIN, 0};
    int timeout = waitMs;
    // A signal (a resize, say) must not cut the wait for a sequence's rest short.
    while (poll(&fd, 1, timeout) < 0) {
        if (errno != EINTR) return false;
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        timeout = left > 0 ? static_cast<int>(left) : 0;
    }
    return (fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

}  // namespace zu::terminal
