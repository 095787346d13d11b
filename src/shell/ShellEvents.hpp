#pragma once
// What the host learns about the program's lines, in one place for the parts
// that act on it (failure detection, the dictionary): the prompt marks with
// where they fell on the screen, zu's private markers, and each line zu
// handed over.
#include <string_view>

#include "screen/MarkFilter.hpp"
#include "screen/ScreenModel.hpp"

namespace zu::shell {

class ShellEvents {
public:
    virtual ~ShellEvents() = default;
    // A mark, in the order of the output; at: the cursor on the screen model
    // where it fell (the model has every byte before it).
    virtual void OnMark(const screen::Mark& mark, screen::Position at) {
        (void)mark;
        (void)at;
    }
    // A line handed to the program; shellLine: read by the shell itself at
    // its prompt (rather than by a program it runs).
    virtual void OnLineHandedOver(std::string_view line, bool shellLine) {
        (void)line;
        (void)shellLine;
    }
};

}  // namespace zu::shell
