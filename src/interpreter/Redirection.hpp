#pragma once
// Redirection of standard input and output for one command line (<, >, >>).
#include <cstdint>
#include <optional>
#include <string>

#include "interpreter/InterpreterState.hpp"

namespace zu::interpreter {

struct Redirection {
    std::string input;   // "<" file
    std::string output;  // ">" or ">>" file
    bool append = false;
};

// Takes the redirections out of the line; false when one lacks its file name.
bool ExtractRedirection(std::string& line, Redirection& redirection);

// The handles 0 and 1 saved while a redirection stands.
struct SavedHandles {
    std::optional<std::uint16_t> input;
    std::optional<std::uint16_t> output;
};

// Points handles 0 and 1 at the files; on failure writes the message, undoes
// what it did and returns false.
bool ApplyRedirection(InterpreterState& session, const Redirection& redirection, SavedHandles& saved);
void RestoreRedirection(InterpreterState& session, SavedHandles& saved);

}  // namespace zu::interpreter
