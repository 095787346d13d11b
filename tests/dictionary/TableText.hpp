#pragma once
// Alias tables written and read as short texts, so that a test states a whole
// table in one line: "word uses link" entries separated by " | ".
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/AliasTable.hpp"

namespace zu::test {

struct EntryText {
    const char* word;
    int uses;
    int link;
};

inline AliasTable MakeTable(const std::vector<EntryText>& entries) {
    AliasTable table;
    for (const EntryText& e : entries) {
        AliasEntry& slot = table.entries[table.count++];
        slot.word = std::string_view(e.word);
        slot.uses = static_cast<std::uint8_t>(e.uses);
        slot.link = static_cast<std::uint16_t>(e.link);
    }
    return table;
}

inline std::string Describe(const AliasTable& table) {
    std::ostringstream out;
    for (std::uint16_t p = 1; p <= table.count; ++p) {
        const AliasEntry& e = table.Entry(p);
        if (p > 1) out << " | ";
        out << e.word.View() << ' ' << int(e.uses) << ' ' << e.link;
    }
    return out.str();
}

}  // namespace zu::test
