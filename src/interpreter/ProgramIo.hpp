#pragma once
// What the interpreter and the built-in programs beside it share as programs:
// their command tail, and text read from a handle as lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/DosCalls.hpp"

namespace zu::interpreter {

// The command tail in the program segment prefix, without its closing CR.
std::string CommandTail(const DosCalls& dos);

// Everything the handle gives up to its end or a Ctrl-Z.
std::string ReadText(DosCalls& dos, std::uint16_t handle);
// Lines without their ends; a last line without one counts too.
std::vector<std::string> SplitLines(std::string_view text);

// Counts the screen rows that lines take, wrapped ones included, so that a
// program showing a screenful at a time knows when to wait; the bottom row
// is left for its question.
class ScreenPage {
public:
    explicit ScreenPage(std::size_t columns) : columns_(columns) {}
    // True when the line would push the page's first row off the screen: wait,
    // and the line begins the next page. Counts the line either way.
    bool Overflows(std::string_view line);

private:
    std::size_t columns_;
    unsigned shown_ = 0;
};

}  // namespace zu::interpreter
