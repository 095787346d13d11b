#pragma once
// The DOS editor's rules (its word keys, Ins and the recall of Up and Down),
// once for both worlds, beside readline's in LineRules.hpp: over a line of `size`
// characters (the PC's cells, a shell line's UTF-8 characters of any width)
// whose spaces isSpace(i) tells, for 0 <= i < size. Indexes count from 0
// here; the cursor runs from 0 to size (past the end). Each world then moves
// and draws in its own way.
#include <cstddef>

#include "editor/EditCommand.hpp"

namespace zu::edit_rules {

// A word starts on a character that is no space and follows a space.
template <class IsSpace>
bool AtWordStart(std::size_t size, std::size_t i, const IsSpace& isSpace) {
    return i > 0 && i < size && !isSpace(i) && isSpace(i - 1);
}

// Ctrl-Left: the first character of this word, or of the word before, or 0.
template <class IsSpace>
std::size_t WordLeft(std::size_t size, std::size_t cursor, const IsSpace& isSpace) {
    if (cursor == 0) return 0;
    std::size_t c = cursor;
    do --c;
    while (c > 0 && !AtWordStart(size, c, isSpace));
    return c;
}

// Ctrl-Right: the first character of the next word, or past the end.
template <class IsSpace>
std::size_t WordRight(std::size_t size, std::size_t cursor, const IsSpace& isSpace) {
    if (cursor >= size) return size;
    std::size_t c = cursor;
    do ++c;
    while (c < size && !AtWordStart(size, c, isSpace));
    return c;
}

struct Span {
    std::size_t from;
    std::size_t count;
};

// Ctrl-T: one space, or from the cursor to the end of its word; on the last
// character or past the end, the word before (from WordLeft). The space
// after a word stays.
template <class IsSpace>
Span WordToDelete(std::size_t size, std::size_t cursor, const IsSpace& isSpace) {
    if (cursor < size && isSpace(cursor)) return {cursor, 1};
    std::size_t from = cursor + 1 >= size ? WordLeft(size, cursor, isSpace) : cursor;
    std::size_t to = from;
    while (to < size && !isSpace(to)) ++to;
    return {from, to - from};
}

// Ins toggles the mode; a line recalled from the history (Up, Down) is
// typed over.
constexpr bool InsertModeAfter(EditCommand command, bool insertMode) {
    switch (command) {
    case EditCommand::ToggleInsert: return !insertMode;
    case EditCommand::RecallOlder:
    case EditCommand::RecallNewer: return false;
    default: return insertMode;
    }
}

}  // namespace zu::edit_rules
