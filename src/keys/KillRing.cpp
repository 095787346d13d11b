/*
 * Keeps killed texts newest first and remembers which one was last inserted, where and how long,
 * so that YankPop can cut exactly that range and put the next older kill in its place.
 */
#include "keys/KillRing.hpp"

#include <algorithm>

namespace zu::keys {

void KillRing::Kill(std::u32string_view text, KillDirection direction, bool joinLast) {
    if (joinLast && !kills_.empty()) {
        std::u32string& last = kills_.front();
        last.insert(direction == KillDirection::Forward ? last.size() : 0, text);
        return;
    }
    if (text.empty()) return;
    kills_.emplace_front(text);
    if (kills_.size() > Capacity) kills_.pop_back();
}

void KillRing::Insert(CharacterLine& line) {
    yankFrom_ = std::min(line.cursor, line.text.size());
    yankLength_ = kills_[yanked_].size();
    InsertText(line, kills_[yanked_]);
}

bool KillRing::Yank(CharacterLine& line) {
    if (kills_.empty()) return false;
    yanked_ = 0;
    Insert(line);
    return true;
}

bool KillRing::YankPop(CharacterLine& line, bool afterYank) {
    if (!afterYank || kills_.empty()) return false;
    CutRange(line, yankFrom_, yankFrom_ + yankLength_);
    // Wraps from the oldest back to the newest: with three kills, 0, 1, 2, then 0.
    yanked_ = (yanked_ + 1) % kills_.size();
    Insert(line);
    return true;
}

}  // namespace zu::keys
