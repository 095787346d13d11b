#include "dictionary/AliasTable.hpp"

#include "dictionary/WordOrder.hpp"
#include "text/TextHelpers.hpp"

namespace zu {

int CompareWords(const Word& a, const Word& b, WordMatching matching) {
    bool ignoreCase = matching == WordMatching::IgnoreCase;
    std::size_t shorter = a.Length() < b.Length() ? a.Length() : b.Length();
    for (std::size_t i = 1; i <= shorter; ++i) {
        int difference = ignoreCase ? UpperCaseChar(a.At(i)) - UpperCaseChar(b.At(i)) : a.At(i) - b.At(i);
        if (difference != 0) return difference;
    }
    return static_cast<int>(a.Length()) - static_cast<int>(b.Length());
}

Word TargetSpelling(const AliasTable& table, const Word& word) {
    return table.matching == WordMatching::IgnoreCase ? LowerCase(word) : word;
}

bool ListedAsMisspelling(const AliasTable& table, const AliasEntry& entry) {
    if (table.matching == WordMatching::IgnoreCase) return entry.word == UpperCase(entry.word);
    return entry.link != 0;
}

FoundWord FindWord(const AliasTable& table, const Word& word) {
    std::uint16_t p = 1;
    while (p <= table.count && CompareWords(table.Entry(p).word, word, table.matching) < 0) ++p;
    bool found = p <= table.count && SameWord(table.Entry(p).word, word, table.matching);
    return {found, p};
}

void InsertWord(AliasTable& table, const Word& word, std::uint16_t position, std::uint8_t uses) {
    ++table.count;
    if (table.count == 1) position = 1;
    for (std::uint16_t k = table.count; k > position; --k) table.Entry(k) = table.Entry(k - 1);
    for (std::uint16_t k = 1; k <= table.count; ++k) {
        if (table.Entry(k).link >= position) ++table.Entry(k).link;
    }
    // The slot still holds the entry that moved up; no stale link may survive.
    table.Entry(position) = AliasEntry{word, uses, 0};
}

void RemoveEntry(AliasTable& table, std::uint16_t position) {
    for (std::uint16_t k = position; k < table.count; ++k) table.Entry(k) = table.Entry(k + 1);
    --table.count;
    for (std::uint16_t k = 1; k <= table.count; ++k) {
        if (table.Entry(k).link > position) --table.Entry(k).link;
    }
}

}  // namespace zu
