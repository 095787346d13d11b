#include "terminal/KeyReader.hpp"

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
    if (!ready) {
        pollfd fd{fd_, POLLIN, 0};
        if (poll(&fd, 1, waitMs) <= 0 || (fd.revents & POLLIN) == 0) return false;
    }
    ssize_t n = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (n <= 0) return false;
    end_ += static_cast<std::size_t>(n);
    return true;
}

}  // namespace zu::terminal
