#include "terminal/ColourPairs.hpp"

#include "terminal/Curses.hpp"

namespace zu::terminal {

short ColourPairs::PairFor(const CellStyle& style) {
    if (style.foreground == CellStyle::Default) return 0;
    auto index = static_cast<std::size_t>(style.foreground * 8 + style.background);
    if (index >= pairs_.size()) return 0;
    if (pairs_[index] != 0) return pairs_[index];
    if (next_ >= COLOR_PAIRS || init_pair(next_, style.foreground, style.background) == ERR) return 0;
    pairs_[index] = next_;
    return next_++;
}

}  // namespace zu::terminal
