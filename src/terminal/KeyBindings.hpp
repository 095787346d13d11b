#pragma once
// The key codes of the ncurses screen in use: the Ctrl keys of the terminfo
// entry's extended capabilities, and the xterm sequences it lacks bound to
// codes of their own.
#include <array>
#include <optional>

#include "terminal/KeyTable.hpp"

namespace zu::terminal {

class KeyBindings {
public:
    // Works on the current ncurses screen (after newterm, with keypad on).
    void Install();
    std::optional<Key> Lookup(int code) const;

private:
    std::array<int, ModifiedKeys.size()> codes_{};
};

}  // namespace zu::terminal
