#pragma once
// The control sequences of the terminal in use, from its terminfo entry, for
// drawing without ncurses' screen update: cursor moves, renditions, colours.
#include <string>

namespace zu::terminal {

// A string capability of the current ncurses terminal without its padding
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

    // Of the current ncurses terminal.
    static Terminfo Current();

    std::string Goto(int row, int column) const;  // from 0
    std::string Right(int columns) const;
    std::string Foreground(int colour) const;
    std::string Background(int colour) const;

private:
    std::string cup_, cuf_, setaf_, setab_;
};

}  // namespace zu::terminal
