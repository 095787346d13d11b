#include "dictionary/DictionaryMerge.hpp"

#include "dictionary/Relations.hpp"
#include "dictionary/TableRepair.hpp"

namespace zu {

namespace {

std::string_view TargetOf(const AliasTable& table, const AliasEntry& entry) {
    return entry.link == 0 ? std::string_view{} : table.Entry(entry.link).word.View();
}

bool SameRelation(const AliasTable& a, const AliasEntry& x, const AliasTable& b, const AliasEntry& y) {
    return x.uses == y.uses && TargetOf(a, x) == TargetOf(b, y);
}

bool Unchanged(const AliasTable& base, const AliasTable& mine, const AliasEntry& entry) {
    FoundWord before = FindWord(base, entry.word);
    return before.found && SameRelation(base, base.Entry(before.position), mine, entry);
}

bool ChangedHere(const Dictionary& base, const Dictionary& mine, const Word& word) {
    FoundWord found = FindWord(mine.aliases, word);
    return found.found && !Unchanged(base.aliases, mine.aliases, mine.aliases.Entry(found.position));
}

// Room for one more: a word only the file has gives way when the table is full.
bool MakeRoom(AliasTable& out, const Dictionary& mine) {
    for (std::uint16_t k = out.count; k >= 1 && out.count == AliasTable::Capacity; --k) {
        if (k <= out.count && !FindWord(mine.aliases, out.Entry(k).word).found) ForgetWord(out, k);
    }
    return out.count < AliasTable::Capacity;
}

// The entry as this session has it, with the word it stands for when that
// is missing; depth bounds the chain (mine's chains end).
bool Put(AliasTable& out, const Dictionary& mine, const AliasEntry& entry, int depth) {
    FoundWord found = FindWord(out, entry.word);
    if (!found.found) {
        if (!MakeRoom(out, mine)) return false;
        found = FindWord(out, entry.word);
        InsertWord(out, entry.word, found.position, entry.uses);
    }
    std::uint16_t link = 0;
    if (entry.link != 0 && depth > 0) {
        const AliasEntry& target = mine.aliases.Entry(entry.link);
        FoundWord there = FindWord(out, target.word);
        if (there.found || Put(out, mine, target, depth - 1)) link = FindWord(out, target.word).position;
    }
    AliasEntry& stored = out.Entry(FindWord(out, entry.word).position);
    stored.uses = entry.uses;
    stored.link = link;
    return true;
}

void MergeTables(const Dictionary& base, const Dictionary& mine, AliasTable& out) {
    for (std::uint16_t k = 1; k <= base.aliases.count; ++k) {
        const Word& word = base.aliases.Entry(k).word;
        if (FindWord(mine.aliases, word).found) continue;
        FoundWord there = FindWord(out, word);
        if (there.found) ForgetWord(out, there.position);
    }
    for (std::uint16_t k = 1; k <= mine.aliases.count; ++k) {
        const AliasEntry& entry = mine.aliases.Entry(k);
        if (ChangedHere(base, mine, entry.word)) Put(out, mine, entry, AliasTable::Capacity);
    }
    // Two sessions can each link a word to the other's.
    RepairTable(out);
}

bool SameHistory(const CommandHistory& a, const CommandHistory& b) {
    if (a.head != b.head || a.tail != b.tail || a.recall != b.recall) return false;
    for (std::uint8_t n = 1; n <= CommandHistory::Slots; ++n) {
        if (a.Slot(n).View() != b.Slot(n).View()) return false;
    }
    return true;
}

}  // namespace

void MergeChanges(const Dictionary& base, const Dictionary& mine, Dictionary& file) {
    if (mine.Epsilon != base.Epsilon) file.Epsilon = mine.Epsilon;
    for (std::uint8_t n = 1; n <= MacroTable::Count; ++n) {
        if (mine.macros.Macro(n).View() != base.macros.Macro(n).View()) file.macros.Macro(n) = mine.macros.Macro(n);
    }
    if (!SameHistory(mine.history, base.history)) file.history = mine.history;
    file.aliases.matching = mine.aliases.matching;
    MergeTables(base, mine, file.aliases);
}

}  // namespace zu
