// Any bytes as a dictionary file: reading either ends with a RuntimeError or
// leaves a table that keeps its invariants, survives a save and a load
// unchanged, and can be walked, translated and forgotten from without harm.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dictionary/DictionaryFile.hpp"
#include "dictionary/Relations.hpp"
#include "dictionary/WordOrder.hpp"

namespace {

using namespace zu;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckTable(const AliasTable& table) {
    Require(table.count <= AliasTable::Capacity);
    for (std::uint16_t p = 1; p <= table.count; ++p) {
        const AliasEntry& entry = table.Entry(p);
        Require(entry.link <= table.count);
        Require(!entry.word.Empty());
        Require(entry.word.At(1) != ' ' && entry.word.At(entry.word.Length()) != ' ');
        if (p > 1) Require(CompareWords(table.Entry(p - 1).word, entry.word) < 0);
    }
}

void CheckState(const Dictionary& d) {
    Require(d.Epsilon >= 1);
    CheckTable(d.aliases);
    for (std::uint8_t index : {d.history.tail, d.history.head, d.history.recall})
        Require(index >= 1 && index <= CommandHistory::Slots);
}

bool SameState(const Dictionary& a, const Dictionary& b) {
    if (a.Epsilon != b.Epsilon || a.aliases.count != b.aliases.count) return false;
    for (std::uint8_t n = 1; n <= MacroTable::Count; ++n)
        if (!(a.macros.Macro(n) == b.macros.Macro(n))) return false;
    for (std::uint16_t p = 1; p <= a.aliases.count; ++p) {
        const AliasEntry& x = a.aliases.Entry(p);
        const AliasEntry& y = b.aliases.Entry(p);
        if (!(x.word == y.word) || x.uses != y.uses || x.link != y.link) return false;
    }
    for (std::uint8_t s = 1; s <= CommandHistory::Slots; ++s)
        if (!(a.history.Slot(s) == b.history.Slot(s))) return false;
    return a.history.tail == b.history.tail && a.history.head == b.history.head && a.history.recall == b.history.recall;
}

void CheckRoundTrip(const Dictionary& d) {
    static char first[MaxDictionaryBytes];
    static char second[MaxDictionaryBytes];
    std::size_t size = FormatDictionary(d, first, sizeof first);
    Require(size <= sizeof first);
    Dictionary again;
    ParseDictionary(std::string_view(first, size), again);
    Require(SameState(d, again));
    std::size_t sizeAgain = FormatDictionary(again, second, sizeof second);
    Require(sizeAgain == size && std::memcmp(first, second, size) == 0);
}

// Loops that a file can hold must not hang any walk.
void ExerciseRelations(Dictionary& d, std::uint8_t choice) {
    AliasTable& table = d.aliases;
    for (std::uint16_t p = 1; p <= table.count; ++p) {
        Line word(table.Entry(p).word);
        TranslateCommandWord(table, word, choice);
        Require(FindWord(table, word).found);
        AlreadyRelated(table, table.Entry(p).word, table.Entry(table.count + 1 - p).word);
    }
    if (table.count == 0) return;
    std::uint16_t forgotten = static_cast<std::uint16_t>(1 + choice % table.count);
    Word word = table.Entry(forgotten).word;
    ForgetWord(table, forgotten);
    CheckTable(table);
    Require(!FindWord(table, word).found || word == std::string_view("*"));
    for (std::uint16_t p = 1; p <= table.count; ++p) Require(!(table.Entry(p).word == std::string_view("*")));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Dictionary d;
    try {
        ParseDictionary(std::string_view(reinterpret_cast<const char*>(data), size), d);
    } catch (const RuntimeError& error) {
        Require(error.code == 106);
        return 0;
    }
    CheckState(d);
    CheckRoundTrip(d);
    ExerciseRelations(d, size > 0 ? data[size - 1] : 0);
    return 0;
}
