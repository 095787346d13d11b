#pragma once
// The undo list of one line: what it was before each change, back to the
// line as it was recalled or begun. Typed characters undo in runs, as
// readline's do, not one by one.
#include <cstddef>
#include <deque>

#include "editor/LineRules.hpp"

namespace zu::keys {

class UndoList {
public:
    static constexpr std::size_t MostSteps = 256;  // the oldest go first; the line as begun stays
    static constexpr std::size_t TypingRun = 20;   // readline's longest run of one undo

    // The line as recalled or begun: undoing ends there, revert goes there.
    void Start(const CharacterLine& line);
    // Before a change; typing says it is a typed character.
    void Record(const CharacterLine& before, bool typing = false);
    // While joined (vi's insert mode), changes belong to the step before them.
    void JoinChanges(bool join) { joining_ = join; }
    void EndTyping() { typedRun_ = 0; }  // any other key: the next typed character begins a run
    bool Undo(CharacterLine& line);  // false when nothing is left to undo
    void Revert(CharacterLine& line);
    bool Empty() const { return steps_.empty(); }

private:
    CharacterLine begun_;
    std::deque<CharacterLine> steps_;
    std::size_t typedRun_ = 0;  // typed characters in the newest step; 0 after any other change
    bool joining_ = false;
};

}  // namespace zu::keys
