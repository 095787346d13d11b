#pragma once
// The order of the dictionary: words upper-cased (a to z only) and compared
// byte by byte as unsigned values, a leading part first; for a table of exact
// case the bytes as they are.
#include "dictionary/AliasTable.hpp"
#include "text/BoundedString.hpp"

namespace zu {

// Below 0 when a sorts before b, 0 when they are the same word, above 0 after.
int CompareWords(const Word& a, const Word& b, WordMatching matching = WordMatching::IgnoreCase);
inline bool SameWord(const Word& a, const Word& b, WordMatching matching = WordMatching::IgnoreCase) {
    return CompareWords(a, b, matching) == 0;
}
// A target as the table keeps it: lower-cased where case is ignored.
Word TargetSpelling(const AliasTable& table, const Word& word);
// An entry that names a misspelling rather than the word it stands for, as
// LIST shows them: upper case where case is ignored, a link where it counts.
bool ListedAsMisspelling(const AliasTable& table, const AliasEntry& entry);

}  // namespace zu
