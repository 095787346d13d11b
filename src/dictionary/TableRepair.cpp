#include "dictionary/TableRepair.hpp"

#include <array>

#include "dictionary/WordOrder.hpp"

namespace zu {

namespace {

// Old position to new position; index 0 (no link) maps to 0.
using PositionMap = std::array<std::uint16_t, AliasTable::Capacity + 1>;

void DropLinksBeyondTable(AliasTable& table) {
    for (std::uint16_t k = 1; k <= table.count; ++k) {
        if (table.Entry(k).link > table.count) table.Entry(k).link = 0;
    }
}

void FollowMoves(AliasTable& table, const PositionMap& moved) {
    for (std::uint16_t k = 1; k <= table.count; ++k) table.Entry(k).link = moved[table.Entry(k).link];
}

// Insertion sort keeps equal words in file order.
void SortEntries(AliasTable& table) {
    std::array<std::uint16_t, AliasTable::Capacity + 1> origin{};
    for (std::uint16_t k = 1; k <= table.count; ++k) origin[k] = k;
    for (std::uint16_t i = 2; i <= table.count; ++i) {
        AliasEntry entry = table.Entry(i);
        std::uint16_t from = origin[i];
        std::uint16_t j = i;
        for (; j > 1 && CompareWords(table.Entry(j - 1).word, entry.word, table.matching) > 0; --j) {
            table.Entry(j) = table.Entry(j - 1);
            origin[j] = origin[j - 1];
        }
        table.Entry(j) = entry;
        origin[j] = from;
    }
    PositionMap moved{};
    for (std::uint16_t k = 1; k <= table.count; ++k) moved[origin[k]] = k;
    FollowMoves(table, moved);
}

void DropDuplicates(AliasTable& table) {
    PositionMap moved{};
    std::uint16_t kept = 0;
    for (std::uint16_t k = 1; k <= table.count; ++k) {
        if (kept == 0 || !SameWord(table.Entry(kept).word, table.Entry(k).word, table.matching)) {
            ++kept;
            table.Entry(kept) = table.Entry(k);
        }
        moved[k] = kept;
    }
    table.count = kept;
    FollowMoves(table, moved);
}

void DropLinksToSelf(AliasTable& table) {
    for (std::uint16_t k = 1; k <= table.count; ++k) {
        if (table.Entry(k).link == k) table.Entry(k).link = 0;
    }
}

// A chain that comes back to a word has no end to translate to, and a
// silent correction along it would fail and correct again without ever
// asking: the link that closes the ring goes.
void BreakRings(AliasTable& table) {
    for (std::uint16_t start = 1; start <= table.count; ++start) {
        std::array<bool, AliasTable::Capacity + 1> onChain{};
        onChain[start] = true;
        for (std::uint16_t at = start; table.Entry(at).link != 0; at = table.Entry(at).link) {
            if (onChain[table.Entry(at).link]) {
                table.Entry(at).link = 0;
                break;
            }
            onChain[table.Entry(at).link] = true;
        }
    }
}

}  // namespace

void RepairTable(AliasTable& table) {
    if (table.count > AliasTable::Capacity) table.count = AliasTable::Capacity;
    DropLinksBeyondTable(table);
    SortEntries(table);
    DropDuplicates(table);
    DropLinksToSelf(table);
    BreakRings(table);
}

}  // namespace zu
