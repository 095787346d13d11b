#pragma once
// The learnt words: a sorted table of at most 255 entries at positions 1 to
// count, each with a use count and a link to the entry it stands for.
#include <array>
#include <cstdint>

#include "text/BoundedString.hpp"

namespace zu {

struct AliasEntry {
    Word word;
    std::uint8_t uses = 0;
    std::uint16_t link = 0;  // position of the entry this word stands for; 0 = none
};

// How words match: the virtual PC's ignore the case of a to z, as DOS's
// names do; in front of a shell a word is the command the shell looks up,
// so only the same bytes match.
enum class WordMatching : std::uint8_t { IgnoreCase, ExactCase };

struct AliasTable {
    static constexpr std::uint16_t Capacity = 255;
    WordMatching matching = WordMatching::IgnoreCase;
    std::array<AliasEntry, Capacity> entries{};  // position p is entries[p - 1]
    std::uint16_t count = 0;

    AliasEntry& Entry(std::uint16_t position) { return entries[position - 1]; }
    const AliasEntry& Entry(std::uint16_t position) const { return entries[position - 1]; }
};

struct FoundWord {
    bool found;
    std::uint16_t position;  // the entry, or where the word would go (1 to count + 1)
};

// Linear scan in the table's matching (case-insensitive for a to z unless
// exact); compares the first 24 characters.
FoundWord FindWord(const AliasTable& table, const Word& word);
template <std::size_t N>
FoundWord FindWord(const AliasTable& table, const BoundedString<N>& word) {
    return FindWord(table, Word(word.View()));
}
void InsertWord(AliasTable& table, const Word& word, std::uint16_t position, std::uint8_t uses);
void RemoveEntry(AliasTable& table, std::uint16_t position);

}  // namespace zu
