#pragma once
// Takes what ncurses has read from the terminal and turns it into PC keys.
#include "machine/KeyQueue.hpp"
#include "terminal/KeyBindings.hpp"

namespace zu::terminal {

struct DrainResult {
    unsigned keys = 0;     // keys added to the queue
    bool resized = false;  // ncurses reported a new terminal size
    bool emptied = false;  // ncurses holds no input back (the queue did not fill)
};

class KeyReader {
public:
    explicit KeyReader(const KeyBindings& bindings) : bindings_(bindings) {}

    // Reads without waiting until nothing is left or the queue is full; with
    // inputReady (poll said so) the first read goes straight to the terminal
    // without a check of its own. Keys a PC lacks are dropped.
    DrainResult Drain(machine::KeyQueue& keys, bool inputReady = false);

private:
    const KeyBindings& bindings_;
};

}  // namespace zu::terminal
