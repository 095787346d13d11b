#pragma once
// What the links and use counts mean: translation of command words, learning
// a relation, and forgetting a word with everything that leads to it.
#include <cstdint>

#include "dictionary/AliasTable.hpp"
#include "text/BoundedString.hpp"

namespace zu {

inline constexpr std::uint8_t DefaultEpsilon = 3;

// Counts one use of commandWord, or replaces it by the end of its chain once
// its uses reached threshold. Walks at most count links.
void TranslateCommandWord(AliasTable& table, Line& commandWord, std::uint8_t threshold);

enum class RelateOutcome {
    Related,
    TableFull,  // nothing stored; the caller says "Alias table is full."
    EmptyWord,  // a side was empty after trimming; nothing stored
    WouldLoop,  // the target leads back to the misspelt word (or is it)
};
// Links misspelt to target (stored lower-cased when new), both new entries
// starting with `uses`. Words are trimmed and cut to 24 characters first.
RelateOutcome Relate(AliasTable& table, const Word& target, const Word& misspelt, std::uint8_t uses);
bool AlreadyRelated(const AliasTable& table, const Word& a, const Word& b);
void ForgetWord(AliasTable& table, std::uint16_t position);

}  // namespace zu
