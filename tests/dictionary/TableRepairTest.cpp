// A table read from a file whose links come back to a word: every chain ends
// after the repair, so translation has an end to go to.
#include <gtest/gtest.h>

#include "TableText.hpp"
#include "dictionary/Relations.hpp"
#include "dictionary/TableRepair.hpp"

namespace zu {
namespace {

using test::Describe;
using test::MakeTable;

TEST(RepairTable, CutsTheLinkThatClosesARing) {
    struct Case {
        const char* what;
        std::vector<test::EntryText> entries;
        const char* repaired;
    } cases[] = {
        {"two words", {{"A", 1, 2}, {"B", 2, 1}}, "A 1 2 | B 2 0"},
        {"three words", {{"A", 1, 2}, {"B", 1, 3}, {"C", 9, 1}}, "A 1 2 | B 1 3 | C 9 0"},
        {"a ring behind a chain",
         {{"A", 0, 2}, {"B", 0, 3}, {"C", 0, 4}, {"D", 0, 2}},
         "A 0 2 | B 0 3 | C 0 4 | D 0 0"},
        {"chains that end stay", {{"A", 0, 3}, {"B", 0, 3}, {"c", 0, 0}}, "A 0 3 | B 0 3 | c 0 0"},
    };
    for (const Case& c : cases) {
        AliasTable table = MakeTable(c.entries);
        RepairTable(table);
        EXPECT_EQ(Describe(table), c.repaired) << c.what;
    }
}

TEST(RepairTable, EveryWordOfAFormerRingTranslatesToItsEnd) {
    AliasTable table = MakeTable({{"A", 9, 2}, {"B", 9, 3}, {"C", 9, 1}});
    RepairTable(table);
    for (const char* word : {"A", "B", "C"}) {
        Line commandWord(word);
        TranslateCommandWord(table, commandWord, 0);
        EXPECT_EQ(commandWord, std::string_view("C")) << word;
    }
}

}  // namespace
}  // namespace zu
