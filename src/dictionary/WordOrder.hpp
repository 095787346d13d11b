#pragma once
// The one order of the dictionary: words upper-cased (a to z only) and
// compared byte by byte as unsigned values, a leading part first.
#include "text/BoundedString.hpp"

namespace zu {

// Below 0 when a sorts before b, 0 when they are the same word, above 0 after.
int CompareWords(const Word& a, const Word& b);
inline bool SameWord(const Word& a, const Word& b) { return CompareWords(a, b) == 0; }

}  // namespace zu
