#include "terminal/KeyReader.hpp"

#include "terminal/Curses.hpp"

namespace zu::terminal {

namespace {
constexpr int Blocking = -1;
constexpr int NoDelay = 0;
}  // namespace

DrainResult KeyReader::Drain(machine::KeyQueue& keys, bool inputReady) {
    DrainResult result;
    while (keys.Size() < machine::KeyQueue::Capacity) {
        wint_t input = 0;
        wtimeout(stdscr, inputReady ? Blocking : NoDelay);
        inputReady = false;
        int kind = wget_wch(stdscr, &input);
        if (kind == ERR) {
            result.emptied = true;
            break;
        }
        std::optional<Key> key;
        if (kind == KEY_CODE_YES) {
            if (input == KEY_RESIZE) result.resized = true;
            key = bindings_.Lookup(static_cast<int>(input));
        } else {
            key = KeyForCharacter(static_cast<char32_t>(input));
        }
        if (key && keys.Push(*key)) ++result.keys;
    }
    wtimeout(stdscr, NoDelay);
    return result;
}

}  // namespace zu::terminal
