#pragma once
// The control sequences of the terminal in use, from its terminfo entry, for
// drawing: cursor moves, renditions, colours.
#include <array>
#include <string>
#include <vector>

namespace zu::terminal {

// A string capability of the current terminfo entry without its padding
// delays; empty when the terminal lacks it.
std::string CapabilityText(const char* name);

struct Terminfo {
    std::string clear;
    std::string resetRendition;  // sgr0, and op where the terminal has it
    std::string bold, blink, underline, reverse;
    std::string hideCursor, showCursor;
    std::string bell;
    std::string marginsOff, marginsOn;  // rmam, smam
    bool autoMargins = false;           // am: the last column wraps
    bool delayedWrap = false;           // xenl: ... only at the next character
    int colours = 0;

    // Of the current terminfo entry.
    static Terminfo Current();

    // Parameterised sequences are expanded once and then kept: expanding one
    // costs thousands of instructions, as much as the rest of a key's echo.
    const std::string& Goto(int row, int column) const;  // from 0
    const std::string& Right(int columns) const;
    const std::string& Foreground(int colour) const;  // curses colours 0-15
    const std::string& Background(int colour) const;

private:
    static constexpr int KeptRows = 25;
    static constexpr int KeptColumns = 80;
    static constexpr int KeptColours = 16;

    // An expansion of the format with these parameters, kept in the slot.
    struct Kept {
        std::string text;
        bool done = false;
    };
    const std::string& Expand(Kept& slot, const std::string& format, int a, int b = 0) const;

    std::string cup_, cuf_, setaf_, setab_;
    mutable std::vector<Kept> gotos_;  // row by row, made at the first move
    mutable std::array<Kept, KeptColumns> rights_{};
    mutable std::array<Kept, KeptColours> foregrounds_{};
    mutable std::array<Kept, KeptColours> backgrounds_{};
    mutable Kept scratch_;  // for parameters outside the kept range
};

}  // namespace zu::terminal
