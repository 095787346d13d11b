#pragma once
// Reads what the user types from the terminal and turns it into PC keys.
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "machine/KeyQueue.hpp"
#include "terminal/KeyDecoder.hpp"

namespace zu::terminal {

struct DrainResult {
    unsigned keys = 0;     // keys added to the queue
    bool emptied = false;  // no typed bytes are held back (the queue did not fill)
    bool ended = false;    // the input has ended and every key of it was taken
};

class KeyReader {
public:
    // Long enough for a terminal's own sequences, short enough not to feel Esc lag.
    static constexpr int EscapeDelayMs = 25;

    KeyReader(int fd, KeyDecoder decoder) : fd_(fd), decoder_(std::move(decoder)) {}

    // Takes the keys typed so far without waiting for the user, until none
    // are left or the queue is full; with inputReady (poll said so) the
    // terminal is read without a look of its own first. Only a sequence cut
    // in the middle waits, for the Esc delay at most. Keys a PC lacks are dropped.
    DrainResult Drain(machine::KeyQueue& keys, bool inputReady = false);

private:
    // Reads what the terminal has, after up to waitMs for it; false when nothing came.
    bool ReadMore(int waitMs, bool ready = false);
    // Whether the terminal has something to read (or its end) within waitMs.
    bool AwaitBytes(int waitMs) const;
    std::string_view Pending() const { return {buffer_.data() + start_, end_ - start_}; }

    int fd_;
    KeyDecoder decoder_;
    std::array<char, 512> buffer_{};
    std::size_t start_ = 0;  // the bytes read and not yet made keys
    std::size_t end_ = 0;
    bool ended_ = false;  // the terminal hung up, or input is a file at its end
};

}  // namespace zu::terminal
