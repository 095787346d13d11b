/*
 * Keeps whole copies of the line, one for each step, and hands them back newest first.
 */
#include "keys/UndoList.hpp"

namespace zu::keys {

void UndoList::Start(const CharacterLine& line) {
    begun_ = line;
    steps_.clear();
    typedRun_ = 0;
    joining_ = false;
}

void UndoList::Record(const CharacterLine& before, bool typing) {
    if (joining_) return;
    // Only the first character of a run stores a copy; the next 19 just count, and the 21st stores
    // a new one.
    if (typing && typedRun_ > 0 && typedRun_ < TypingRun) {
        ++typedRun_;
        return;
    }
    typedRun_ = typing ? 1 : 0;
    steps_.push_back(before);
    if (steps_.size() > MostSteps) steps_.pop_front();
}

bool UndoList::Undo(CharacterLine& line) {
    typedRun_ = 0;
    if (steps_.empty()) return false;
    line = std::move(steps_.back());
    steps_.pop_back();
    return true;
}

void UndoList::Revert(CharacterLine& line) {
    line = begun_;
    steps_.clear();
    typedRun_ = 0;
}

}  // namespace zu::keys
