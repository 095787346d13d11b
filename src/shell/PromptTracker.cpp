/*
 * Keeps two bounded copies of printed text, the tail since the last restart and the whole prompt
 * since PromptStarted, and picks one to draw again.
 */
#include "shell/PromptTracker.hpp"

namespace zu::shell {

PromptTracker::PromptTracker() {
    tail_.reserve(Longest);
    whole_.reserve(Longest);
}

void PromptTracker::Collect(std::string_view bytes) {
    if (collecting_) {
        // Once too long, the whole prompt stays unknown until the next PromptStarted; a later
        // short piece must not make a cut text look complete.
        wholeKnown_ = wholeKnown_ && whole_.size() + bytes.size() <= Longest;
        if (wholeKnown_) whole_.append(bytes);
    }
}

void PromptTracker::RestartTail() {
    tail_.clear();
    tailKnown_ = true;
}

void PromptTracker::KeepTail(std::string_view bytes) {
    // The same holds for the tail, until RestartTail.
    if (!tailKnown_ || tail_.size() + bytes.size() > Longest) {
        tailKnown_ = false;
        tail_.clear();
        return;
    }
    tail_.append(bytes);
}

void PromptTracker::PromptStarted() {
    collecting_ = true;
    wholeKnown_ = true;
    whole_.clear();
}

std::string PromptTracker::PromptToRedraw(bool wholeWanted) const {
    std::string prompt = tailKnown_ ? tail_ : std::string();
    // A prompt of several lines is drawn again whole under background output.
    if (wholeWanted && wholeKnown_ && whole_.find('\n') != std::string::npos &&
        std::string_view(whole_).ends_with(prompt))
        return whole_;
    return prompt;
}

}  // namespace zu::shell
