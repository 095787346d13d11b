#pragma once
// What the program printed that zu may have to draw again as its prompt:
// the text since its last newline, and the whole prompt the shell printed
// between its prompt marks (a prompt of several lines). A flood without
// newlines is no prompt anyone will want drawn again: past a bound either
// is unknown.
#include <cstddef>
#include <string>
#include <string_view>

namespace zu::shell {

class PromptTracker {
public:
    static constexpr std::size_t Longest = 1024;

    PromptTracker();

    // Output, in pieces; the tail is what follows the last newline.
    void Collect(std::string_view bytes);
    void KeepTail(std::string_view bytes);
    // After a newline, or at a prompt at the start of a row.
    void RestartTail();
    void PromptStarted();
    void InputStarted() { collecting_ = false; }

    // The prompt to draw again: the tail, or the whole prompt where it ends so.
    std::string PromptToRedraw(bool wholeWanted) const;
    bool TailKnown() const { return tailKnown_; }
    const std::string& Tail() const { return tail_; }

private:
    std::string tail_;
    bool tailKnown_ = true;
    std::string whole_;
    bool wholeKnown_ = false;
    bool collecting_ = false;
};

}  // namespace zu::shell
