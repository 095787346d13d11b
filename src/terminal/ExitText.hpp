#pragma once
// The text a program left on the screen on its way out (a runtime error
// report, say), to be repeated on standard error once the terminal is back.
#include <array>
#include <string>
#include <vector>

#include "machine/Video.hpp"
#include "terminal/Glyphs.hpp"
#include "terminal/TextScreen.hpp"

namespace zu::terminal {

// A copy of the text screen, taken each time the program waits for a key.
class ScreenCopy {
public:
    static constexpr int MaxColumns = 80;
    void Take(const TextScreen& screen);
    std::uint8_t CharacterAt(int row, int column) const {
        return bytes_[static_cast<std::size_t>((row * MaxColumns + column) * TextScreen::BytesPerCell)];
    }

private:
    std::array<std::uint8_t, machine::Video::Rows * MaxColumns * TextScreen::BytesPerCell> bytes_{};
};

// The rows just above the cursor (and the cursor's own row, when it holds
// text) that changed since the copy, up to the first row that is blank or
// unchanged; top to bottom, trailing blanks cut, in the locale's encoding.
std::vector<std::string> ExitTextRows(const TextScreen& now, const ScreenCopy& atLastWait, const Glyphs& glyphs);

}  // namespace zu::terminal
