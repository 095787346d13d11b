#pragma once
// Colour pairs made on first use, so that terminals with few pairs still get
// the combinations a screen really shows.
#include <array>

#include "terminal/CellStyle.hpp"

namespace zu::terminal {

class ColourPairs {
public:
    // The pair for the style's colours: 0 for the terminal's default colours,
    // and also when the terminal has no pair left.
    short PairFor(const CellStyle& style);

private:
    static constexpr std::size_t Combinations = 16 * 8;
    std::array<short, Combinations> pairs_{};
    short next_ = 1;
};

}  // namespace zu::terminal
