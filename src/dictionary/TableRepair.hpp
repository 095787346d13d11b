#pragma once
// A table read from a file is brought back to the invariants every operation
// relies on: sorted, no word twice, every link naming an entry, every chain
// ending.
#include "dictionary/AliasTable.hpp"

namespace zu {

// Links beyond count or to the entry itself become 0; entries are sorted
// (stable) with links following their words; of equal words the first stays
// and links to the others move to it; a chain that comes back to one of its
// words loses the link that closes it, so that every chain ends.
void RepairTable(AliasTable& table);

}  // namespace zu
