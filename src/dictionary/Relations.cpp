#include "dictionary/Relations.hpp"

#include "dictionary/WordOrder.hpp"
#include "text/TextHelpers.hpp"

namespace zu {

namespace {

constexpr std::uint16_t RelateLimit = 254;  // one relation may add two entries
constexpr std::string_view ForgetMarker = "*";

// A file may hold a chain that loops; no walk takes more than count links,
// which is enough for every chain that ends.
std::uint16_t NextOnChain(const AliasTable& table, std::uint16_t position) {
    std::uint16_t link = table.Entry(position).link;
    return link <= table.count ? link : 0;
}

std::uint16_t EndOfChain(const AliasTable& table, std::uint16_t position) {
    for (std::uint16_t steps = 0; steps < table.count; ++steps) {
        std::uint16_t next = NextOnChain(table, position);
        if (next == 0) break;
        position = next;
    }
    return position;
}

bool ChainReaches(const AliasTable& table, std::uint16_t position, const Word& word) {
    for (std::uint16_t steps = 0; steps <= table.count && position != 0; ++steps) {
        if (SameWord(table.Entry(position).word, word, table.matching)) return true;
        position = NextOnChain(table, position);
    }
    return false;
}

bool WouldLoop(const AliasTable& table, const Word& target, const Word& misspelt) {
    if (SameWord(target, misspelt, table.matching)) return true;
    FoundWord t = FindWord(table, target);
    return t.found && ChainReaches(table, t.position, misspelt);
}

bool MarkLinksToMarked(AliasTable& table) {
    bool marked = false;
    for (std::uint16_t k = 1; k <= table.count; ++k) {
        AliasEntry& entry = table.Entry(k);
        if (entry.link != 0 && entry.link <= table.count && table.Entry(entry.link).word == ForgetMarker) {
            entry.word = ForgetMarker;
            entry.link = 0;
            marked = true;
        }
    }
    return marked;
}

bool SweepMarked(AliasTable& table) {
    bool removed = false;
    for (std::uint16_t k = 1; k <= table.count; ++k) {
        if (table.Entry(k).word == ForgetMarker) {
            RemoveEntry(table, k);
            removed = true;
        }
    }
    return removed;
}

}  // namespace

void TranslateCommandWord(AliasTable& table, Line& commandWord, std::uint8_t threshold) {
    FoundWord found = FindWord(table, commandWord);
    if (!found.found) return;
    AliasEntry& entry = table.Entry(found.position);
    if (entry.uses < threshold) {
        ++entry.uses;
        return;
    }
    commandWord = table.Entry(EndOfChain(table, found.position)).word;
}

RelateOutcome Relate(AliasTable& table, const Word& target, const Word& misspelt, std::uint8_t uses) {
    Word t = TrimSpaces(target);
    Word m = TrimSpaces(misspelt);
    if (t.Empty() || m.Empty()) return RelateOutcome::EmptyWord;
    if (table.count >= RelateLimit) return RelateOutcome::TableFull;
    if (WouldLoop(table, t, m)) return RelateOutcome::WouldLoop;

    FoundWord foundMisspelt = FindWord(table, m);
    std::uint16_t pm = foundMisspelt.position;
    if (!foundMisspelt.found) InsertWord(table, m, pm, uses);
    Word lower = TargetSpelling(table, t);
    FoundWord foundTarget = FindWord(table, lower);
    std::uint16_t pt = foundTarget.position;
    if (!foundTarget.found) {
        if (pm >= pt) ++pm;
        InsertWord(table, lower, pt, uses);
        table.Entry(pt).link = 0;
    }
    table.Entry(pm).link = pt;
    return RelateOutcome::Related;
}

bool AlreadyRelated(const AliasTable& table, const Word& a, const Word& b) {
    Word first = TrimSpaces(a);
    Word second = TrimSpaces(b);
    FoundWord foundFirst = FindWord(table, first);
    if (!foundFirst.found || !FindWord(table, second).found) return false;
    std::uint16_t position = foundFirst.position;
    for (std::uint16_t steps = 0; steps < table.count; ++steps) {
        std::uint16_t next = NextOnChain(table, position);
        if (SameWord(table.Entry(position).word, second, table.matching) || next == 0) break;
        position = next;
    }
    return table.Entry(position).word == second;
}

void ForgetWord(AliasTable& table, std::uint16_t position) {
    table.Entry(position).word = ForgetMarker;
    while (MarkLinksToMarked(table)) {}
    while (SweepMarked(table)) {}
}

}  // namespace zu
