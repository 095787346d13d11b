#pragma once
// A table read from a file is brought back to the invariants every operation
// relies on: sorted, no word twice, every link naming an entry.
#include "dictionary/AliasTable.hpp"

namespace zu {

// Links beyond count or to the entry itself become 0; entries are sorted
// (stable) with links following their words; of equal words the first stays
// and links to the others move to it.
void RepairTable(AliasTable& table);

}  // namespace zu
