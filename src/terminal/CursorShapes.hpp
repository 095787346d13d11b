#pragma once
// The sequences that give the terminal's cursor the PC's shapes (DECSCUSR),
// and the one that gives the user's own shape back.
#include <string>

namespace zu::terminal {

struct CursorShapes {
    std::string line;     // steady underline
    std::string block;    // steady block
    std::string restore;  // the terminal's configured default

    // From the current terminfo entry's Ss, else DECSCUSR itself on terminals
    // that are known to take it; empty where a shape sequence would show as text.
    static CursorShapes ForTerminal(const char* termName);
    // DECSCUSR itself, as a terminal that is known to take it reads it.
    static CursorShapes Decscusr();
};

}  // namespace zu::terminal
