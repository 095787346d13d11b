#pragma once
// readline's kill ring: the last kills, newest first. A kill right after a
// kill joins it (forward kills at its end, backward ones at its start), so
// Ctrl-Y gives back a word rubbed out in three strokes as one.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "editor/LineRules.hpp"

namespace zu::keys {

enum class KillDirection : unsigned char { Forward, Backward };

class KillRing {
public:
    static constexpr std::size_t Capacity = 10;  // readline's kill-ring size

    void Kill(std::u32string_view text, KillDirection direction, bool joinLast);
    // Inserts the newest kill at the cursor; false when there is none.
    bool Yank(CharacterLine& line);
    // Right after a yank (or yank-pop): the text it inserted gives way to the
    // kill before, round the ring. False, the line untouched, otherwise.
    bool YankPop(CharacterLine& line, bool afterYank);

    std::size_t Size() const { return kills_.size(); }
    std::u32string_view Newest() const { return kills_.empty() ? std::u32string_view() : kills_.front(); }

private:
    void Insert(CharacterLine& line);

    std::deque<std::u32string> kills_;
    std::size_t yanked_ = 0;  // the kill the last yank inserted, from 0 = newest
    std::size_t yankFrom_ = 0;
    std::size_t yankLength_ = 0;
};

}  // namespace zu::keys
